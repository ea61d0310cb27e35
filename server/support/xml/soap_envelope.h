// The frame of a SOAP 1.1 message: the XML prolog, the envelope and the body,
// all with the namespace prefix "SOAP". A message is SoapEnvelopeBegin(),
// the body content and SoapEnvelopeEnd(); MakeSoapEnvelope and MakeSoapBody
// build the same elements each in one piece with attributes of the caller's
// choosing. Values are never escaped. Stateless; any thread.
#ifndef SERVER_SUPPORT_XML_SOAP_ENVELOPE_H_
#define SERVER_SUPPORT_XML_SOAP_ENVELOPE_H_

#include <string>
#include <string_view>

namespace maravel {

inline constexpr char16_t kSoapXmlProlog[] = u"<?xml version=\"1.0\"?>\r\n";
inline constexpr char16_t kSoapEnvelopeTag[] = u"Envelope";
inline constexpr char16_t kSoapBodyTag[] = u"Body";
inline constexpr char16_t kSoapPrefix[] = u"SOAP";
// The envelope's namespace and the encoding rules it follows.
inline constexpr char16_t kSoapNamespaceAttributes[] =
    u"xmlns:SOAP=\"http://schemas.xmlsoap.org/soap/envelope/\" "
    u"SOAP:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"";

// "<SOAP:Envelope ", attributes, ">", value, "</SOAP:Envelope>\n".
std::u16string MakeSoapEnvelope(std::u16string_view attributes, std::u16string_view value);
// "<SOAP:Body ", attributes, ">", value, "</SOAP:Body>\n".
std::u16string MakeSoapBody(std::u16string_view attributes, std::u16string_view value);

// The prolog, "<SOAP:Envelope " with the namespace attributes, ">\r\n" and
// "<SOAP:Body>\r\n".
std::u16string SoapEnvelopeBegin();
// "</SOAP:Body>\r\n</SOAP:Envelope>\r\n".
std::u16string SoapEnvelopeEnd();

}  // namespace maravel

#endif  // SERVER_SUPPORT_XML_SOAP_ENVELOPE_H_
