/*
 * Checks the SOAP text unit for unit, so the line ends count too: CR LF within the message frame,
 * a lone line feed after an element built in one piece.
 */
#include "server/support/xml/soap_envelope.h"

#include <string>

#include "gtest/gtest.h"

namespace maravel {
namespace {

TEST(SoapEnvelopeTest, MessageFrame) {
  EXPECT_EQ(SoapEnvelopeBegin() + u"<m/>" + SoapEnvelopeEnd(),
            u"<?xml version=\"1.0\"?>\r\n"
            u"<SOAP:Envelope xmlns:SOAP=\"http://schemas.xmlsoap.org/soap/envelope/\" "
            u"SOAP:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\">\r\n"
            u"<SOAP:Body>\r\n"
            u"<m/>"
            u"</SOAP:Body>\r\n"
            u"</SOAP:Envelope>\r\n");
}

TEST(SoapEnvelopeTest, ElementsInOnePiece) {
  // With no attributes the blank after the tag name is still written.
  EXPECT_EQ(MakeSoapBody(u"", u"x"), u"<SOAP:Body >x</SOAP:Body>\n");
  EXPECT_EQ(MakeSoapEnvelope(u"a=\"1\"", u"<b/>"),
            u"<SOAP:Envelope a=\"1\"><b/></SOAP:Envelope>\n");
  EXPECT_EQ(MakeSoapBody(u"", u"a<&"), u"<SOAP:Body >a<&</SOAP:Body>\n");  // never escaped
}

}  // namespace
}  // namespace maravel
