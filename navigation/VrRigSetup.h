#pragma once

#include "navigation/vr/VrRigSetup.h"
