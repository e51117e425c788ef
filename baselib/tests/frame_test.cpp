// Marker exports and exception classes.
#include <gravik/exceptions.h>
#include <gravik/frame.h>

#include <gtest/gtest.h>

// The marker function and variable are checked against fixed values, and the marker class can be
// default-constructed and assigned.
TEST(Frame, MarkerExports)
{
    EXPECT_EQ(fnGravikLib(), 42);
    EXPECT_EQ(nGravikLib, 0);
    CGravikLib a;
    CGravikLib b;
    b = a;  // assignment exists and does nothing observable
    (void)b;
}

// The fixture is empty; it only lets one typed test run once for each of the four exception types.
template <typename E>
class ExceptionTest : public ::testing::Test {
};
using ExceptionTypes = ::testing::Types<CSocketException, CLocalSocketException, CMyFileException,
                                        CGbUnicodeException>;
TYPED_TEST_SUITE(ExceptionTest, ExceptionTypes);

// A default-constructed exception reports "Unknown Exception!". The message survives copy
// construction, assignment and being thrown by value.
TYPED_TEST(ExceptionTest, MessagesAreCopied)
{
    TypeParam byDefault;
    EXPECT_EQ(byDefault.What(), "Unknown Exception!");

    TypeParam withText(std::string("Open data file failed"));
    TypeParam copy(withText);
    EXPECT_EQ(copy.What(), "Open data file failed");

    byDefault = withText;
    EXPECT_EQ(byDefault.What(), "Open data file failed");

    try {
        throw TypeParam(std::string("thrown"));
    } catch (TypeParam& caught) {
        EXPECT_EQ(caught.What(), "thrown");
    }
}

// A handler for the base class catches the local socket exception and still sees its message.
TEST(Frame, LocalSocketExceptionIsCaughtAsSocketException)
{
    try {
        throw CLocalSocketException(std::string("local"));
    } catch (CSocketException& caught) {
        EXPECT_EQ(caught.What(), "local");
    }
}
