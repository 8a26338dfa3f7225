/*
 * Judges a game server answer; a missing or non-numeric status counts as failure.
 */
#include "state/game_server_commands.hpp"

namespace game {

bool statusIsZero(const eng::Json& answer) {
    const eng::Json* status = eng::getField(answer, "status");
    return status && status->is_number() && status->get<double>() == 0;
}

}  // namespace game
