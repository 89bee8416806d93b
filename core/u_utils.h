#pragma once
// The shared routines every window uses, gathered in one include.

#include "core/app_paths.h"
#include "core/messages.h"
