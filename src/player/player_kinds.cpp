#include "player/player_kinds.h"

#include "platform/core/reflect.h"
#include "player/camera_position_changer.h"
#include "player/player_animation_c.h"
#include "player/player_move.h"
#include "player/rpg_camera.h"

namespace vk {

void RegisterPlayerKinds() {
    // One TypeOf<> line per kind of src/player/.
    TypeOf<PlayerMove>();
    TypeOf<PlayerAnimationC>();
    TypeOf<RPGCamera>();
    TypeOf<CameraPositionChanger>();
}

}  // namespace vk
