#include "haldrune/game/Player.h"

#include <map>

namespace haldrune {

namespace {
std::map<std::string, std::string>& stats() {
    static std::map<std::string, std::string> s;
    return s;
}
}  // namespace

std::optional<std::string> Player::getStat(const std::string& name) {
    auto it = stats().find(name);
    if (it == stats().end()) return std::nullopt;
    return it->second;
}

void Player::setStat(const std::string& name, const std::string& value) {
    stats()[name] = value;
}

void Player::reset() {
    stats().clear();
}

}  // namespace haldrune
