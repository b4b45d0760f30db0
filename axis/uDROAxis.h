#pragma once
// The axis model in one include: constants, parameter set, axis, evaluation, number pictures.

#include "AxisConstants.h"
#include "AxisErrors.h"
#include "AxisParams.h"
#include "ControllerSettings.h"
#include "DROAxis.h"
#include "DROInfo.h"
#include "IniFile.h"
#include "NumberPicture.h"
#include "PositionEvaluation.h"
#include "PositionMonitor.h"
#include "Rounding.h"
#include "Transmission.h"
#include "WorkPiece.h"
