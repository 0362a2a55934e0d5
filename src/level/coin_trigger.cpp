/*
 * Filters touches by tag, then hands the scoring to the ScoreOfBreakingObject beside it, takes the
 * clip from the level hub and schedules its own removal.
 */
#include "level/coin_trigger.h"

#include "audio/sound_manager.h"
#include "engine/audio/source.h"
#include "engine/physics/colliders.h"
#include "engine/scene.h"
#include "level/gameplay_handler.h"
#include "level/score_of_breaking_object.h"

void coin_trigger::on_trigger_begin(eng::Collider& other) {
    if (other.object()->tag != "Player") return;
    // Used unchecked, so each coin must carry this component.
    object()->get<ScoreOfBreakingObject>()->ShowBreakingObjectScore();
    // Straight on the effect source, over whatever it plays.
    if (SoundManager* sm = SoundManager::Instance.get(); sm && sm->soundSource)
        sm->soundSource->play_at(Gameplay_Handler::_instance->coin_sound, object()->position());
    eng::destroy(object(), 0.2f);
}
