// Every settings key the game keeps, with the value a read gets when the key
// is absent. Components read and write these at the moment they need them;
// nothing caches a stored value.
#pragma once

#include <string>

namespace keys {

struct IntKey {
    const char* name;
    int def;
};
struct FloatKey {
    const char* name;
    float def;
};
struct TextKey {
    const char* name;
};

inline constexpr IntKey XP{"XP", 0};                              // the coin balance
inline constexpr IntKey chapter{"chapter", 0};                    // 0 "house", 1 "joyland"
inline constexpr IntKey Levelselected{"Levelselected", 0};        // chosen house level, 1 to 5
inline constexpr IntKey Levelselectedjoy{"Levelselectedjoy", 0};  // chosen joyland level, 1 to 5
inline constexpr IntKey levelonweropen{"levelonweropen", 0};      // house: levels 1 to v+1 open
inline constexpr IntKey leveljoyopen{"leveljoyopen", 0};          // joyland: levels 1 to v+1 open
// Levels once completed, bit n-1 for level n, for the ticks on the level cards.
inline constexpr IntKey housecompleted{"housecompleted", 0};
inline constexpr IntKey joycompleted{"joycompleted", 0};
// A level's best score and the most stars a run of it earned (0 to 3), kept
// from the completed runs that beat them; element n-1 for level n.
// clang-format off
inline constexpr IntKey housebest[5] = {{"housebest1", 0}, {"housebest2", 0}, {"housebest3", 0}, {"housebest4", 0}, {"housebest5", 0}};
inline constexpr IntKey joybest[5] = {{"joybest1", 0}, {"joybest2", 0}, {"joybest3", 0}, {"joybest4", 0}, {"joybest5", 0}};
inline constexpr IntKey housestars[5] = {{"housestars1", 0}, {"housestars2", 0}, {"housestars3", 0}, {"housestars4", 0}, {"housestars5", 0}};
inline constexpr IntKey joystars[5] = {{"joystars1", 0}, {"joystars2", 0}, {"joystars3", 0}, {"joystars4", 0}, {"joystars5", 0}};
// clang-format on
inline constexpr IntKey dog{"dog", 0};                  // chosen dog, 0 to 3
inline constexpr TextKey LastDateTime{"LastDateTime"};  // last daily claim, presence tested
// "Day" reads as 1 where the reward panel is shown and 0 where a reward is claimed.
inline constexpr IntKey Day{"Day", 1};
inline constexpr IntKey NotificationId{"NotificationId", 0};
inline constexpr FloatKey PBGameSoundStore{"PBGameSoundStore", 0.0f};  // 0 = not chosen yet
inline constexpr FloatKey PBGameMusicStore{"PBGameMusicStore", 0.0f};  // 0 = not chosen yet
inline constexpr IntKey FirstTimePlay{"FirstTimePlay", 0};
inline constexpr IntKey MainMenuFTUCompleted{"MainMenuFTUCompleted", 0};
// The player's answer to the ad consent question: 0 not asked yet, 1 yes, 2 no.
inline constexpr IntKey AdsConsent{"AdsConsent", 0};

// The player's own settings, which the first releases did not have.
inline constexpr IntKey GraphicsShadows{"GraphicsShadows", 0};        // 0 auto, 1 on, 2 off
inline constexpr IntKey FullScreen{"FullScreen", 0};                  // 1 full screen
inline constexpr IntKey UiScale{"UiScale", 100};                      // percent, 100 to 150
inline constexpr IntKey CameraSensitivity{"CameraSensitivity", 100};  // percent, 25 to 200
inline constexpr IntKey InvertCamera{"InvertCamera", 0};              // 1 swaps left and right
inline constexpr IntKey Captions{"Captions", 0};              // 1 shows a caption for each sound
inline constexpr IntKey CameraAutoTurn{"CameraAutoTurn", 1};  // 0 leaves the camera where it is
inline constexpr IntKey RunToggle{"RunToggle", 0};            // 0 run while held, 1 a press toggles
inline constexpr IntKey HighContrast{"HighContrast", 0};      // 1 HUD pills and rows on solid black
// Control bindings, one text per action and device: "BindKeyJump" holds the
// key that jumps ("space"), "BindPadJump" the gamepad button ("pad a").
inline constexpr const char* BindKey = "BindKey";
inline constexpr const char* BindPad = "BindPad";

// Ownership families: "unLockDog1" is the first dog, n counts from 1.
inline constexpr const char* unLockDog = "unLockDog";
inline constexpr const char* unLockCar = "unLockCar";
inline std::string numbered(const char* prefix, int n) { return prefix + std::to_string(n); }

}  // namespace keys

// Typed reads and writes over the engine's store, by key.
namespace progress {
int read(const keys::IntKey& k);
int read(const keys::IntKey& k, int def);
float read(const keys::FloatKey& k);
std::string read(const keys::TextKey& k);
void write(const keys::IntKey& k, int v);
void write(const keys::FloatKey& k, float v);
void write(const keys::TextKey& k, const std::string& v);
bool stored(const keys::TextKey& k);
// The stored value when it lies within lo to hi; otherwise the default, and a
// log line the first time that value is met.
int read_within(const keys::IntKey& k, int lo, int hi);

}  // namespace progress
