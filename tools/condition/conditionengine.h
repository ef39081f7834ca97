#pragma once

#include "core/conditionprotocol/conditionprotocol.h"

class QJSEngine;

namespace velmora {

// Evaluates one condition script in the given engine. Only a boolean, number or string result
// is accepted, and it is turned into text (at most 4096 characters) without running any code of the
// script; any other result is answered as NotPrimitive. A script that throws is answered as
// ScriptError with the engine's message. Reading the message of a thrown object may run the
// script's getters, so callers bound the time from outside.
ConditionAnswer evaluateConditionScript(QJSEngine &engine, const QString &script);

} // namespace velmora
