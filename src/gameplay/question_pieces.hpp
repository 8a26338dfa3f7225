// Sizes that the question screen's parts share.
#pragma once

namespace game::question {

constexpr float kAnswerRowHeight = 33;
constexpr float kRackHeight = 86;

}  // namespace game::question
