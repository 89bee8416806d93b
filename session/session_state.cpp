/*
 * A single work unit record, made at first use, shared by all callers.
 */
#include "session/session_state.h"

TUnitKerja &CurrentUnit()
{
    static TUnitKerja unit;
    return unit;
}
