/*
 * Starts Google Mock, calls FailTestsOnAssertions, then runs the tests.
 */
#include "tests/support/Assertions.h"

#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    testing::InitGoogleMock(&argc, argv);
    FailTestsOnAssertions();
    return RUN_ALL_TESTS();
}
