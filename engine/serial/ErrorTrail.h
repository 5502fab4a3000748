#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "engine/serial/SerialError.h"

namespace engine {

class SerializerSettings;
class TypeInfo;

// Where a reader or writer is in its document: member names and list indices, written as
// "components.$values[3].gameObject" in error texts.
class DocumentPath {
 public:
  // A member (`index` < 0) or the entry `index` of a list.
  void Push(std::string_view key, int64_t index = -1) { segments_.push_back({key, index}); }
  void Push(int64_t index) { segments_.push_back({{}, index}); }
  void Pop() { segments_.pop_back(); }
  std::string Text() const;

  // Marks one step into the document for as long as it lives.
  class Step {
   public:
    Step(DocumentPath& path, std::string_view key, int64_t index) : path_(path) {
      path_.Push(key, index);
    }
    ~Step() { path_.Pop(); }
    Step(const Step&) = delete;
    Step& operator=(const Step&) = delete;

   private:
    DocumentPath& path_;
  };

 private:
  struct Segment {
    std::string_view key;
    int64_t index;
  };
  std::vector<Segment> segments_;
};

// The place of a read or write and the errors met on the way, each handed to the
// settings' error handler.
class ErrorTrail {
 public:
  DocumentPath path;

  // Records an error at the current place; true when the handler marks it handled (the
  // default handler does, and so does a missing one). A handler that throws leaves it
  // unhandled.
  bool Report(const SerializerSettings& settings, const std::string& message,
              const TypeInfo* objectType, std::string_view member);
  const std::vector<SerialError>& errors() const { return errors_; }

  // The text of a caught failure.
  static std::string MessageOf(std::exception_ptr failure);

 private:
  std::vector<SerialError> errors_;
};

}  // namespace engine
