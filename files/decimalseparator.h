#pragma once

namespace vantorel {

// The decimal separator of the user's regional settings, for number texts; '.' where
// it is not a single-byte character. The windows, the report and the batch tool's
// reports all ask here, so that the same settings give the same texts everywhere.
char localDecimalSeparator();

}  // namespace vantorel
