#pragma once

#include <initializer_list>
#include <string>

#include "haldrune/events/Result.h"
#include "haldrune/fort/Quenlo.h"
#include "haldrune/game/Player.h"

namespace haldrune::textpool {

// Adds each text as a candidate of the report, about its mentioned survivor
// unless another is named.
inline void add(Result& report, std::initializer_list<std::string> texts, const QuenloPtr& about = nullptr) {
    for (auto& text : texts)
        report.addText(text, about);
}

// One candidate worded two ways: the coarse one with harsh language on, the
// mild one off.
inline void pair(Result& report, const std::string& coarse, const std::string& mild,
                 const QuenloPtr& about = nullptr) {
    report.addText(Player::harshLanguage() ? coarse : mild, about);
}

}  // namespace haldrune::textpool
