// The toolkit's documents kept as plain JSON files in the documents folder: what the toolkit's
// modules save and read back across a restart, without the saver one layer up.
#pragma once

#include <optional>
#include <string>

#include "engine/json.hpp"
#include "engine/storage.hpp"
#include "toolkit/documents.hpp"

namespace testing_support {

class StoredDocuments : public game::Documents {
  public:
    explicit StoredDocuments(eng::Storage& storage) : storage_(storage) {}

    // Nothing for a missing file or one that is not JSON, as the saver answers for an untrusted
    // one.
    std::optional<eng::Json> loadDocument(const std::string& name) override {
        auto text = storage_.read(eng::Area::kDocuments, name);
        if (!text) return std::nullopt;
        return eng::parseJson(*text);
    }
    void saveDocument(const eng::Json& record, const std::string& name) override {
        storage_.write(eng::Area::kDocuments, name, eng::dumpJson(record));
    }

  private:
    eng::Storage& storage_;
};

}  // namespace testing_support
