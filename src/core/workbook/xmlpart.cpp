/*
 * Wraps QXmlStreamReader so callers walk a workbook part one token at a time with next(), test
 * start and end tags by local name, and read attributes or an element's text. Every read goes
 * through next(), which turns a DTD, an entity reference or a reader error into velmora::Error
 * carrying the part name and line, so text() is held to the same checks.
 */
#include "core/workbook/xmlpart.h"

#include "core/common/error.h"

namespace velmora {

XmlPart::XmlPart(const QByteArray &bytes, const QString &name) : m_reader(bytes), m_name(name) {}

bool XmlPart::next()
{
    if (m_reader.atEnd())
        return false;
    const auto token = m_reader.readNext();
    if (token == QXmlStreamReader::DTD)
        fail(QStringLiteral("文書型宣言 (DTD) を含むXMLは読みません"));
    if (token == QXmlStreamReader::EntityReference)
        fail(QStringLiteral("未定義の実体参照 &%1; があります").arg(m_reader.name()));
    if (m_reader.hasError())
        fail(m_reader.errorString());
    // EndDocument also counts as the end, so a loop on next() stops without handling it; the call
    // after that returns false from atEnd().
    return token != QXmlStreamReader::EndDocument;
}

bool XmlPart::isStart(QStringView localName) const
{
    return m_reader.isStartElement() && m_reader.name() == localName;
}

bool XmlPart::isEnd(QStringView localName) const
{
    return m_reader.isEndElement() && m_reader.name() == localName;
}

QString XmlPart::attribute(QStringView name) const
{
    return m_reader.attributes().value(name.toString()).toString();
}

QString XmlPart::anyAttribute(QStringView localName) const
{
    for (const QXmlStreamAttribute &attribute : m_reader.attributes()) {
        if (attribute.name() == localName)
            return attribute.value().toString();
    }
    return QString();
}

bool XmlPart::hasAttribute(QStringView name) const
{
    return m_reader.attributes().hasAttribute(name.toString());
}

QString XmlPart::text()
{
    QString text;
    // Called on a start tag, the current element counts as depth 1; each nested start adds one and
    // each end takes one away, so the loop stops just after the element's own end tag. For
    // <a>x<b>y</b>z</a> the result is "xyz".
    int depth = 1;
    while (depth > 0 && next()) {
        if (m_reader.isStartElement())
            ++depth;
        else if (m_reader.isEndElement())
            --depth;
        else if (m_reader.isCharacters())
            text += m_reader.text();
    }
    return text;
}

void XmlPart::fail(const QString &why) const
{
    throw Error(QStringLiteral("%1 %2行: %3").arg(m_name).arg(m_reader.lineNumber()).arg(why));
}

bool xmlTrue(const QString &value)
{
    return value == u"1" || value == u"true";
}

double xmlNumber(const QString &value, double fallback)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? number : fallback;
}

} // namespace velmora
