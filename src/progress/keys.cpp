#include "progress/keys.h"

#include "engine/settings.h"

namespace progress {

int read(const keys::IntKey& k) { return eng::settings().get_int(k.name, k.def); }
int read(const keys::IntKey& k, int def) { return eng::settings().get_int(k.name, def); }
float read(const keys::FloatKey& k) { return eng::settings().get_float(k.name, k.def); }
std::string read(const keys::TextKey& k) { return eng::settings().get_text(k.name); }
void write(const keys::IntKey& k, int v) { eng::settings().set_int(k.name, v); }
void write(const keys::FloatKey& k, float v) { eng::settings().set_float(k.name, v); }
void write(const keys::TextKey& k, const std::string& v) { eng::settings().set_text(k.name, v); }
bool stored(const keys::TextKey& k) { return eng::settings().has(k.name); }

}  // namespace progress
