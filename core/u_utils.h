#pragma once
// The shared routines every window uses, gathered in one include.

#include "core/app_paths.h"
#include "core/busy_cursor.h"
#include "core/dataset_utils.h"
#include "core/date_utils.h"
#include "core/input_box.h"
#include "core/keyword_filter.h"
#include "core/messages.h"
#include "core/number_format.h"
#include "core/sql_utils.h"
#include "core/terbilang.h"
#include "core/text_utils.h"
#include "core/u_utils_init.h"
#include "core/ui_helpers.h"
