#include "app/driver.h"

std::unique_ptr<Driver> make_script_driver(const std::string& file, std::string& error) {
    error = "scripts are not supported yet: " + file;
    return nullptr;
}
