#pragma once

/// Marks what leaves the shared library; everything else is hidden.
#define KEP_EXPORT __attribute__((visibility("default")))
