#pragma once
// The error of the report layer: a template that cannot be read, an object the window
// fills that the template lacks, a dataset a template needs that nobody bound, a file or
// printer that refuses the output. The message is the user's text; the boundary of the
// user's action shows it in the error box.

#include "platform/data/app_error.h"

class ReportError : public AppError
{
public:
    using AppError::AppError;
};
