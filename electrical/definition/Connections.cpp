/*
 * Converts the GUID texts kept by the two connection records to and from engine::Guid. Reading
 * parses the text on each call, so an empty or malformed text gives the empty GUID. Writing
 * replaces the text in place and leaves the index paths and resolved nodes as they were.
 */
#include "electrical/definition/Connections.h"

#include "electrical/definition/GuidText.h"

namespace Quorvanta::Electrical {

engine::Guid LocaleConnection::StartGuid() const {
  return GuidFromText(_startGuid);
}
void LocaleConnection::StartGuid(const engine::Guid& value) {
  WriteGuidText(value, _startGuid);
}
engine::Guid LocaleConnection::FinishGuid() const {
  return GuidFromText(_finishGuid);
}
void LocaleConnection::FinishGuid(const engine::Guid& value) {
  WriteGuidText(value, _finishGuid);
}

engine::Guid PropertyConnection::SourceLocaleGuid() const {
  return GuidFromText(_sourceLocaleGuid);
}
void PropertyConnection::SourceLocaleGuid(const engine::Guid& value) {
  WriteGuidText(value, _sourceLocaleGuid);
}
engine::Guid PropertyConnection::SinkLocaleGuid() const {
  return GuidFromText(_sinkLocaleGuid);
}
void PropertyConnection::SinkLocaleGuid(const engine::Guid& value) {
  WriteGuidText(value, _sinkLocaleGuid);
}

}  // namespace Quorvanta::Electrical
