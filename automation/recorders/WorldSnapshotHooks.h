#pragma once

#include <functional>

namespace engine {
class SceneObject;
}

namespace Quorvanta::TestRunner {

// For an object carrying a scenario parameter: resolves the parameter's binding and answers
// the object of its target (object or component), else null. The scenario floor fills it
// in; while it is empty the world snapshot looks at no parameter.
using ParameterTargetLookup = std::function<engine::SceneObject*(engine::SceneObject*)>;
ParameterTargetLookup& parameterTargetLookup();

}  // namespace Quorvanta::TestRunner
