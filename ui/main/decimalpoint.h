#pragma once

namespace vantorel {

// The user's decimal separator for number texts; '.' where it is not a single-byte
// character.
char decimalPoint();

}  // namespace vantorel
