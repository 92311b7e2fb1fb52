#pragma once

#include "gorvik/platform/base/KEPAssert.h"

#include <string>
#include <vector>

/// Makes every failed assertion of the library fail the running test.
void FailTestsOnAssertions();

/// While it lives, failed assertions are collected here instead of failing the test.
class AssertionRecorder {
public:
    AssertionRecorder();
    ~AssertionRecorder();
    AssertionRecorder(const AssertionRecorder&) = delete;
    AssertionRecorder& operator=(const AssertionRecorder&) = delete;

    int Count() const { return static_cast<int>(_messages.size()); }
    const std::vector<std::string>& Messages() const { return _messages; }

private:
    std::vector<std::string> _messages;
    KEPFatalErrorHandler _previous;
};
