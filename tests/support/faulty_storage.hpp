// A storage whose reads and synced writes of chosen names fail as a failing disk's would, for as
// many times as a test says: the seam for the saver's read errors and failed saves.
#pragma once

#include <map>
#include <string>

#include "engine/storage.hpp"

namespace testing_support {

class FaultyStorage : public eng::Storage {
  public:
    using eng::Storage::Storage;
    static constexpr int kAlways = 1 << 30;

    // The next `times` reads of the name fail with an I/O error.
    std::map<std::string, int> failReads;
    // The next `times` synced writes fail as with a full disk.
    int failWrites = 0;
    int reads = 0, writes = 0;

    eng::ReadResult readFile(eng::Area area, const std::string& name) const override {
        auto* self = const_cast<FaultyStorage*>(this);
        ++self->reads;
        auto it = self->failReads.find(name);
        if (it != self->failReads.end() && it->second > 0) {
            --it->second;
            return {eng::ReadResult::Status::kFailed, "", "Input/output error"};
        }
        return eng::Storage::readFile(area, name);
    }

    bool writeSynced(eng::Area area, std::initializer_list<FileText> files) override {
        ++writes;
        if (failWrites > 0) {
            --failWrites;
            return false;
        }
        return eng::Storage::writeSynced(area, files);
    }
};

}  // namespace testing_support
