/*
 * Plays sounds for the audio sources: each starts and stops its voices through the shared Audio,
 * which keeps the list of what is heard, and Audio hands them on to the output device. A source
 * keeps its main voice, the voices it is fading out and its one-shots apart, and times them itself
 * by real frame time, because the device reports no endings. Later changes of volume, fade or duck
 * reach voices already playing through push_gains.
 */
#include "engine/audio/audio.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/audio/listener.h"
#include "engine/audio/source.h"
#include "engine/object.h"
#include "engine/time.h"

namespace eng {

Clip silent_clip(const std::string& name, float seconds) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->samples.assign(size_t(std::max(0.0f, seconds) * c->rate), 0);
    return c;
}

int RecordingDevice::play(const Clip& clip, float gain, bool loop, const std::string& source,
                          std::optional<Vec3> at, float from) {
    played.push_back({source, clip ? clip->name : "", loop, gain, at, from});
    // Numbers start at 1, so none equals the -1 that a source uses for no voice.
    return ++next_;
}

Audio::Audio(std::unique_ptr<AudioDevice> device) : device_(std::move(device)) {
    // A null device becomes a recording one, so device_ can be used without a check from here on.
    if (!device_) device_ = std::make_unique<RecordingDevice>();
    apply();
}

void Audio::set_listener_volume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
    apply();
}

void Audio::listener_enabled(int delta) {
    // A count, not a flag: with two listeners enabled, disabling one leaves the sound on. Each +1
    // needs its matching -1.
    listeners_ += delta;
    apply();
}

Clip Audio::take(const Clip& clip) {
    if (!clip || clip->variants.empty()) return clip;
    const size_t n = clip->variants.size();
    const auto last = last_take_.find(clip.get());
    size_t i = 0;
    // A single variant must take this branch, since n - 2 would wrap round to a huge unsigned
    // number below.
    if (last == last_take_.end() || n == 1) {
        i = std::uniform_int_distribution<size_t>(0, n - 1)(takes_random_);
    } else {
        // One of the others, each as likely.
        i = std::uniform_int_distribution<size_t>(0, n - 2)(takes_random_);
        // Steps over the last take: of 3 with 1 played last, the draw is 0 or 1, and 1 becomes 2.
        if (i >= last->second) ++i;
    }
    last_take_[clip.get()] = i;
    return clip->variants[i];
}

constexpr double kDuckGlide = 0.1;  // seconds

void Audio::duck(float db, float seconds) {
    const double now = time().real_time;
    // A second duck while one is on keeps it down rather than starting over.
    if (now >= duck_until_) {
        duck_from_ = now;
        duck_db_ = 0;
    }
    // The later end and the deeper cut win: 6 dB for 2 s, then 3 dB for 3 s asked one second in,
    // holds 6 dB until second 4.
    duck_until_ = std::max(duck_until_, now + double(seconds));
    duck_db_ = std::max(duck_db_, db);
}

float Audio::duck_gain() const {
    const double now = time().real_time;
    if (now >= duck_until_ || duck_db_ <= 0) return 1;
    const double in = std::min(1.0, (now - duck_from_) / kDuckGlide),
                 out = std::min(1.0, (duck_until_ - now) / kDuckGlide);
    // The glide is linear in decibels: halfway into a 12 dB duck the gain is 10^(-6/20), about
    // 0.5. Taking the smaller of the two ramps means a duck shorter than 0.2 s turns back before
    // its full depth.
    return float(std::pow(10.0, -double(duck_db_) * std::min(in, out) / 20));
}

// Also records the start, so call it once per one-shot: three at the same moment get 1, 0.6 and
// 0.36.
float Audio::pile_gain() {
    const double now = time().real_time;
    float gain = 1;
    for (double t : starts_)
        if (t > 0 && now - t < 0.05) gain *= 0.6f;
    // Zero marks an unused slot, so a start at time 0 is stored as a tiny positive number.
    starts_[next_start_] = now > 0 ? now : 1e-9;
    next_start_ = (next_start_ + 1) % std::size(starts_);
    return gain;
}

int Audio::play(const Clip& clip, float gain, bool loop, const std::string& source,
                std::optional<Vec3> at, float from) {
    const int v = device_->play(clip, gain, loop, source, at, from);
    const double now = time().real_time;
    // Ended voices go as new ones come, so the list stays as short as what plays.
    std::erase_if(heard_, [&](const Heard& h) { return h.voice == v || h.until <= now; });
    // A 10 s clip started 4 s in is listed until now + 6; a looping one stays until stop() removes
    // it.
    if (clip)
        heard_.push_back({v, clip->name,
                          loop ? std::numeric_limits<double>::infinity()
                               : now + std::max(0.0, double(clip->length()) - double(from))});
    return v;
}

void Audio::stop(int voice) {
    device_->stop(voice);
    std::erase_if(heard_, [&](const Heard& h) { return h.voice == voice; });
}

const std::vector<Audio::Heard>& Audio::heard() {
    const double now = time().real_time;
    std::erase_if(heard_, [&](const Heard& h) { return h.until <= now; });
    return heard_;
}

void Audio::apply() { device_->set_listener_gain(listeners_ > 0 ? volume_ : 0.0f); }

// --- AudioSource ------------------------------------------------------------------

static std::string source_name(const Component& c) {
    return c.object() ? c.object()->name : std::string();
}

void AudioSource::play() {
    stop();
    fade_in_left_ = fade_in_total_ = 0;
    if (!clip) return;
    playing_ = true;
    pos_ = 0;
    voice_ = audio().play(clip, gain(), loop, source_name(*this), std::nullopt);
}

void AudioSource::crossfade(const Clip& c, float seconds, float from) {
    // The old voice moves to the fading list, where on_update lowers and finally stops it. The
    // test for positive seconds also keeps push_gains from dividing by a zero total.
    if (voice_ >= 0 && seconds > 0 && gain() > 0)
        fading_.push_back({voice_, seconds, seconds});
    else if (voice_ >= 0)
        audio().stop(voice_);
    voice_ = -1;
    clip = c;
    playing_ = false;
    pos_ = 0;
    fade_in_left_ = fade_in_total_ = std::max(0.0f, seconds);
    // Without a playable clip this only fades the old one out; the length check also keeps fmod
    // from dividing by zero.
    if (!c || c->length() <= 0) return;
    playing_ = true;
    pos_ = std::fmod(std::max(0.0f, from), c->length());
    voice_ = audio().play(c, gain(), loop, source_name(*this), std::nullopt, pos_);
}

// Ends the main voice only; fading voices and one-shots play on until they run out or on_disable
// cuts them.
void AudioSource::stop() {
    if (voice_ >= 0) audio().stop(voice_);
    voice_ = -1;
    playing_ = false;
    pos_ = 0;
}

void AudioSource::play_one_shot(const Clip& c, float volume_scale) {
    shoot(c, volume_scale, std::nullopt);
}

void AudioSource::play_at(const Clip& c, Vec3 at, float volume_scale) {
    shoot(c, volume_scale, at);
}

void AudioSource::shoot(const Clip& wanted, float volume_scale, std::optional<Vec3> at) {
    const Clip c = audio().take(wanted);
    if (!c) return;
    if (c->duck_db > 0) audio().duck(c->duck_db, c->length());
    // The pile factor is folded into the scale that the shot keeps, so a later push_gains does not
    // undo it.
    volume_scale *= audio().pile_gain();
    const int v = audio().play(c, gain() * volume_scale, false, source_name(*this), at);
    shots_.push_back({v, c->length(), volume_scale});
}

void AudioSource::set_mute(bool m) {
    mute_ = m;
    set_volume(volume_);
}

void AudioSource::set_volume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
    push_gains();
}

void AudioSource::push_gains() {
    if (voice_ >= 0) audio().device().set_gain(voice_, gain());
    for (auto& s : shots_) audio().device().set_gain(s.voice, base_gain() * s.scale);
    // Falls in a straight line: with 0.5 s left of a 2 s fade, the voice is at a quarter of the
    // base gain.
    for (auto& f : fading_) audio().device().set_gain(f.voice, base_gain() * f.left / f.total);
}

void AudioSource::on_start() {
    if (play_on_start) play();
}

void AudioSource::on_update() {
    // Sound plays in real time, whatever the game's time scale.
    const float dt = time().unscaled_delta;
    // Read before the countdown, so the frame in which a fade-in reaches zero still pushes its
    // final gain.
    bool changed = fade_in_left_ > 0 || !fading_.empty();
    fade_in_left_ = std::max(0.0f, fade_in_left_ - dt);
    for (auto& f : fading_) {
        f.left -= dt;
        if (f.left <= 0) audio().stop(f.voice);
    }
    std::erase_if(fading_, [](const Fading& f) { return f.left <= 0; });
    // A source that does not duck compares its gain with itself, so this never marks a change for
    // it.
    if (const float g = ducks ? audio().duck_gain() : duck_gain_; g != duck_gain_) {
        duck_gain_ = g;
        changed = true;
    }
    if (changed) push_gains();
    if (playing_ && clip) {
        pos_ += dt;
        // The remainder carries over in a loop: 0.3 s past 9.9 s of a 10 s clip gives 0.2 s.
        if (pos_ >= clip->length()) {
            if (loop && clip->length() > 0)
                pos_ = std::fmod(pos_, clip->length());
            else
                stop();
        }
    }
    for (auto& s : shots_) s.left -= dt;
    std::erase_if(shots_, [](const Shot& s) { return s.left <= 0; });
}

void AudioSource::on_disable() {
    stop();
    for (auto& f : fading_) audio().stop(f.voice);
    fading_.clear();
    for (auto& s : shots_) audio().stop(s.voice);
    shots_.clear();
}

void ListenerAnchor::on_update() {
    const Quat q = object()->rotation();
    audio().device().set_listener_pose(object()->position(), forward(q), up(q));
}

void AudioListener::on_enable() { audio().listener_enabled(+1); }
void AudioListener::on_disable() { audio().listener_enabled(-1); }

}  // namespace eng
