#include "app/driver.h"

namespace {

class Autoplay : public Driver {
  public:
    void before_frame(eng::Engine&) override {}
    bool finished() const override { return false; }
};

}  // namespace

std::unique_ptr<Driver> make_autoplay_driver() { return std::make_unique<Autoplay>(); }
