/*
 * Writes a shortened commit hash to the text label on the same object, once at Start, so later
 * changes to the field are not shown.
 */
#include "core/tools/GitHashText.h"

#include "core/SystemModule.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/text/Text.h"

namespace Quorvanta::Tools {

QV_REGISTER_TYPES(GitHashText) {
  engine::RegisterClass<GitHashText>("GitHashText", kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Field("commitHashTxt", &GitHashText::commitHashTxt);
}

std::string GitHashText::ShortHash(const std::string& hash) {
  // For example, "9f3c21" gives "9f3c", while "9f3" gives an empty string.
  return hash.size() < 4 ? std::string() : hash.substr(0, 4);
}

void GitHashText::Start() {
  if (auto* label = GetComponent<engine::Text>()) label->text(ShortHash(commitHashTxt));
}

}  // namespace Quorvanta::Tools
