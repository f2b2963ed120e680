#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vk {

class SaveStore;
class Scene;

// What a player could see or keep, written as sorted lines so that two runs compare by what
// the game shows and saves, not by how it is built: every saved key, every UI widget's text and
// shown flag by object path, every money holder's amount, every character's position (to the
// millimetre) and state. Object ids and which components carry the state are left out, so a
// change that keeps the game's behaviour keeps the hash.
class StateDigest {
  public:
    // The store's entries, which are exactly what its next flush keeps.
    void AddSaved(const SaveStore& store);
    void AddScene(Scene& scene);

    // Sorted, so objects of the same path hash alike whatever order they were made in.
    std::vector<std::string> Lines() const;
    std::uint64_t Hash() const;
    // 16 hex digits.
    std::string HashText() const;

  private:
    std::vector<std::string> lines_;
};

// The sorted lines, one a line, to `path`; false with `error` when it cannot be written.
bool WriteStateLines(const StateDigest& digest, const std::string& path, std::string& error);

// The hash of the scene as it stands and the store as it would be saved.
std::string StateHashText(Scene* scene, const SaveStore& store);

}  // namespace vk
