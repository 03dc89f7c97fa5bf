#pragma once
// Every kind of step of the edit history, for the window that makes them.
#include "ui/commands/AnimationCommands.h"
#include "ui/commands/GibsCommands.h"
#include "ui/commands/HeaderCommands.h"
#include "ui/commands/PointCommands.h"
#include "ui/commands/SoundCommands.h"
