#pragma once

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

namespace velmora {

// A workbook part read with Qt's stream reader. A part with a document type declaration is
// refused outright: workbooks never carry one, and a DTD is how entity expansion attacks
// ("billion laughs") and external entities get in. Errors name the part and the line.
class XmlPart
{
public:
    XmlPart(const QByteArray &bytes, const QString &name);

    // Moves to the next token; false at the end of the part. Throws velmora::Error on a DTD or
    // malformed XML.
    bool next();
    bool isStart(QStringView localName) const;
    bool isEnd(QStringView localName) const;
    QString attribute(QStringView name) const;
    // An attribute in any namespace by its local name (r:id, r:embed).
    QString anyAttribute(QStringView localName) const;
    bool hasAttribute(QStringView name) const;
    // The text up to the end of the current element; nested elements are included in order.
    QString text();
    QStringView name() const { return m_reader.name(); }
    const QString &partName() const { return m_name; }
    [[noreturn]] void fail(const QString &why) const;

private:
    QXmlStreamReader m_reader;
    QString m_name;
};

// A true/false attribute as workbooks write it ("1", "true").
bool xmlTrue(const QString &value);
double xmlNumber(const QString &value, double fallback);

} // namespace velmora
