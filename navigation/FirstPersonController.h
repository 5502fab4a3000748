#pragma once

#include "navigation/inspection/FirstPersonController.h"
