#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/art/art_template.h"

namespace platform {

// Reads one art file into class templates, checking every convention of
// docs/art.md on the way. Throws ArtError naming the file, line and element.
class ArtLoader {
public:
    static constexpr std::uintmax_t MAX_FILE_BYTES = 16u << 20;
    static constexpr int MAX_DEPTH = 64;           // element nesting in the file
    static constexpr int MAX_INSTANCE_DEPTH = 32;  // classes inside classes
    static constexpr size_t MAX_OBJECTS = 100000;  // objects in one instance of a class

    static std::vector<std::shared_ptr<art::ArtClass>> loadFile(const std::filesystem::path& file);
};

}  // namespace platform
