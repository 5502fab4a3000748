#pragma once

#include "navigation/inspection/InspectionController.h"
