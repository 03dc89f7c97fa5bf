#pragma once
// The whole control layer.
#include "ui/widgets/Basic.h"
#include "ui/widgets/CheckBox.h"
#include "ui/widgets/ColourShape.h"
#include "ui/widgets/Edit.h"
#include "ui/widgets/Events.h"
#include "ui/widgets/FrameStrip.h"
#include "ui/widgets/Glyphs.h"
#include "ui/widgets/Lists.h"
#include "ui/widgets/PreviewImage.h"
#include "ui/widgets/SpeedButton.h"
#include "ui/widgets/SpinEdit.h"
#include "ui/widgets/Texts.h"
