/*
 * Checks which message number a protocol error and a link error lead to, and that the exception
 * fits MFC's conventions: creation by class name, and throwing by pointer to a handler of the base
 * type. The first test feeds pairs of codes to the static MessageIdFor; the second goes through
 * real exception objects.
 */
#include <gtest/gtest.h>

#include <memory>

#include "wren/protocol/ProtocolException.h"

namespace {

TEST(ProtocolException, EachFailureHasItsMessage) {
    struct Case {
        int error;
        int link;
        UINT message;
    } cases[] = {
        {100, 0, 2560},
        {101, 0, 2303},
        {102, 0, 2304},
        {103, 0, 2305},
        {104, 0, 2306},
        {105, 0, 2307},
        {106, 0, 2308},
        {107, 0, 2309},
        {108, 0, 2310},
        {109, 0, 2311},
        {110, 0, 2312},
        {112, 0, 2315},
        {116, 0, 2317},
        {117, 0, 2316},
        {118, 0, 2318},
        {119, 0, 2319},
        {120, 0, 2330},
        {121, 0, 2320},
        {122, 0, 2321},
        {123, 0, 2322},
        {124, 0, 2323},
        {125, 0, 2324},
        {126, 0, 2325},
        {127, 0, 2326},
        {128, 0, 2328},
        {131, 0, 2327},
        {133, 0, 2329},
        {113, 0, 2560},
        {114, 0, 2560},
        {115, 0, 2560},
        {129, 0, 2560},
        {130, 0, 2560},
        {132, 0, 2560},
        {999, 0, 2560},
        // Link failures, by the link's code.
        {111, 1, 2360},
        {111, 2, 2361},
        {111, 3, 2362},
        {111, 5, 2363},
        {111, 258, 2415},
        {111, 259, 2416},
        {111, 260, 2418},
        {111, 261, 2419},
        {111, 262, 2420},
        {111, 263, 2421},
        {111, 264, 2421},
        {111, 0, 2313},
        {111, 4, 2313},
        {111, 256, 2313},
        {111, 77, 2313},
    };
    // 1234 plays the message already there. No row expects it, so a pair that wrongly kept the old
    // message would fail here.
    for (const Case& c : cases)
        EXPECT_EQ(ProtocolException::MessageIdFor(c.error, c.link, 1234), c.message) << c.error << "/" << c.link;
    // A system error of the link leaves the message that was there.
    EXPECT_EQ(ProtocolException::MessageIdFor(111, 6, 2308), 2308u);
    // With no earlier message the result is 0: link code 6 brings no number of its own.
    EXPECT_EQ(ProtocolException::MessageIdFor(111, 6, 0), 0u);
}

TEST(ProtocolException, IsALinkFailureKnownByName) {
    const ProtocolException plain;
    EXPECT_EQ(plain.GetProtocolError(), PROTOCOL_FRAME_FORMAT);
    EXPECT_EQ(plain.GetLinkError(), SERIAL_LINK_NO_ERROR);

    // The lookup is by text, so renaming the class breaks it at run time, not when compiling.
    const CRuntimeClass* cls = CRuntimeClass::FromName("ProtocolException");
    ASSERT_EQ(cls, RUNTIME_CLASS(ProtocolException));
    std::unique_ptr<CObject> made(cls->CreateObject());
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CException)));

    // A pointer to the derived class matches a handler for the base pointer. The handler owns the
    // object, so Delete comes after the last read.
    try {
        throw new ProtocolException(PROTOCOL_LINK_ERROR, SERIAL_LINK_READ_TIMEOUT);
    } catch (CSerialLinkException* e) {  // the protocol layer's callers catch one type
        EXPECT_EQ(e->GetLinkError(), SERIAL_LINK_READ_TIMEOUT);
        EXPECT_EQ(static_cast<ProtocolException*>(e)->GetProtocolError(), PROTOCOL_LINK_ERROR);
        e->Delete();
    }
}

}  // namespace
