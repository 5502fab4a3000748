/*
 * Resolves a canvas component's transform to its rectangle through FastCast's per-type offset
 * memo.
 */
#include "engine/ui/UIBehaviour.h"

#include "engine/ui/FastCast.h"
#include "engine/ui/rect/RectTransform.h"

namespace engine {

RectTransform* UIBehaviour::rectTransform() const {
  return detail::FastCast<RectTransform>(transform());
}

}  // namespace engine
