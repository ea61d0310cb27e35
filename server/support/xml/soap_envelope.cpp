/*
 * Builds SOAP message text: the two Make functions hand their tag and the shared prefix to the
 * toolkit's element builder, while the begin and end functions write literal tags that a caller
 * must use as a pair around the body content.
 */
#include "server/support/xml/soap_envelope.h"

#include "server/support/xml/xml_toolkit.h"

namespace maravel {

std::u16string MakeSoapEnvelope(std::u16string_view attributes, std::u16string_view value) {
  return MakeXmlElementWithAttributes(kSoapEnvelopeTag, attributes, value, kSoapPrefix);
}

std::u16string MakeSoapBody(std::u16string_view attributes, std::u16string_view value) {
  return MakeXmlElementWithAttributes(kSoapBodyTag, attributes, value, kSoapPrefix);
}

std::u16string SoapEnvelopeBegin() {
  std::u16string text = kSoapXmlProlog;
  text.append(u"<SOAP:Envelope ").append(kSoapNamespaceAttributes).append(u">\r\n");
  text.append(u"<SOAP:Body>\r\n");
  return text;
}

std::u16string SoapEnvelopeEnd() { return u"</SOAP:Body>\r\n</SOAP:Envelope>\r\n"; }

}  // namespace maravel
