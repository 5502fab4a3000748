#pragma once

#include "navigation/inspection/InspectionTarget.h"
