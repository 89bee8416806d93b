#pragma once
// The shared routines every window uses, gathered in one include.

#include "core/app_paths.h"
#include "core/dataset_utils.h"
#include "core/keyword_filter.h"
#include "core/messages.h"
#include "core/sql_utils.h"
