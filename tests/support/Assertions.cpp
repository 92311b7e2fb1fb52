/*
 * Sends the library's failed assertions to the running test as failures, or, through one shared
 * pointer, to the list of a living recorder.
 */
#include "tests/support/Assertions.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string>* recordedMessages = nullptr;

} // namespace

void FailTestsOnAssertions()
{
    KEPSetFatalErrorHandler(
        [](const char* message, const char* file, int line) { ADD_FAILURE_AT(file, line) << message; });
}

AssertionRecorder::AssertionRecorder()
    : _previous(KEPSetFatalErrorHandler(
          [](const char* message, const char*, int) { recordedMessages->emplace_back(message); }))
{
    recordedMessages = &_messages;
}

AssertionRecorder::~AssertionRecorder()
{
    // Goes first, so the recording handler never meets the null pointer.
    KEPSetFatalErrorHandler(_previous);
    recordedMessages = nullptr;
}
