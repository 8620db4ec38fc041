/*
 * Turns the suite's records into one-line JSON objects whose fields keep a fixed order. The
 * JsonObject builder appends name/value pairs to a byte array, and jsonArray joins values with
 * commas. jsonString, jsonFloat and the date helpers supply escaped strings, the shortest float
 * text and ISO-style date texts. null stands for the values JSON cannot carry.
 */
#include "core/inspect/recordjson.h"

#include "core/text/datetimeformat.h"

#include <charconv>
#include <cmath>

using namespace Qt::StringLiterals;

namespace Talirex {

namespace {

// Builds one object; fields come out in the order they are added.
class JsonObject
{
public:
    JsonObject &field(const char *name, const QByteArray &json)
    {
        // The first field opens the brace and every later one is preceded by a comma. Names go in
        // unescaped, as the literal names used here need no escaping.
        m_text += m_text.isEmpty() ? "{\"" : ",\"";
        m_text += name;
        m_text += "\":";
        m_text += json;
        return *this;
    }
    JsonObject &field(const char *name, qint64 number) { return field(name, QByteArray::number(number)); }
    JsonObject &text(const char *name, const QString &value) { return field(name, jsonString(value)); }
    // An object with no fields still yields "{}".
    QByteArray done() const { return m_text.isEmpty() ? QByteArray("{}") : m_text + '}'; }

private:
    QByteArray m_text;
};

template<typename T, typename ToJson>
QByteArray jsonArray(const QList<T> &values, ToJson toJson)
{
    QByteArray text = "[";
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            text += ',';
        text += toJson(values[i]);
    }
    return text + ']';
}

QByteArray normLineJson(const NormEntry &line)
{
    return JsonObject().text("material", line.material.text()).field("qty", jsonFloat(line.quantity)).done();
}

QByteArray dateTimeText(double dateTime, const QString &format)
{
    // Years outside 1..9999 are no date any program of the suite writes,
    // and ISO 8601 has no plain form for them.
    const QDateTime value = dateTimeFromDouble(dateTime);
    // An invalid conversion or a year outside 1..9999 gives JSON null instead of a string.
    if (!value.isValid() || value.date().year() < 1 || value.date().year() > 9999)
        return "null";
    return jsonString(value.toString(format));
}

} // namespace

QByteArray jsonString(const QString &text)
{
    // Escaping works on UTF-8 bytes. Every byte of a multi-byte character is 0x80 or above, so it
    // passes through unchanged.
    const QByteArray utf8 = text.toUtf8();
    QByteArray json;
    json.reserve(utf8.size() + 2);
    json += '"';
    for (const char c : utf8) {
        switch (c) {
        case '"':
            json += "\\\"";
            break;
        case '\\':
            json += "\\\\";
            break;
        case '\n':
            json += "\\n";
            break;
        case '\r':
            json += "\\r";
            break;
        case '\t':
            json += "\\t";
            break;
        default:
            if (quint8(c) < 0x20)
                json += "\\u00" + QByteArray::number(quint8(c), 16).rightJustified(2, '0');
            else
                json += c;
        }
    }
    return json + '"';
}

QByteArray jsonFloat(float value)
{
    // NaN and the infinities have no JSON number form, so they become null.
    if (!std::isfinite(value))
        return "null";
    char buffer[64];
    // std::to_chars with no format gives the shortest text that reads back as the same float: 0.1f
    // gives "0.1", not "0.100000001".
    const std::to_chars_result end = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QByteArray(buffer, end.ptr - buffer);
}

QByteArray jsonDateTime(double dateTime)
{
    return dateTimeText(dateTime, u"yyyy-MM-ddTHH:mm:ss"_s);
}

QByteArray jsonTimeOfDay(double dateTime)
{
    return dateTimeText(dateTime, u"HH:mm:ss"_s);
}

QByteArray dishJson(const Dish &dish)
{
    return JsonObject()
        .field("code", dish.code)
        .text("name", dish.name)
        .field("price", jsonFloat(dish.price))
        .field("group", dish.group)
        .field("vat", dish.vatClass)
        .done();
}

QByteArray materialJson(const RawMaterial &material)
{
    return JsonObject()
        .text("code", material.codeText())
        .text("letters", material.code.lettersText())
        .field("number", material.code.number)
        .text("name", material.name)
        .field("unit", material.unit)
        .field("price", jsonFloat(material.price))
        .field("vat", material.vatClass)
        .done();
}

QByteArray dishNormJson(const DishNorm &norm)
{
    return JsonObject().field("dish", norm.dish).field("lines", jsonArray(norm.lines, normLineJson)).done();
}

QByteArray materialNormJson(const MaterialNorm &norm)
{
    return JsonObject()
        .text("material", norm.material.text())
        .field("lines", jsonArray(norm.lines, normLineJson))
        .done();
}

QByteArray selectionCodeJson(const QString &code)
{
    return JsonObject().text("code", code).done();
}

QByteArray staffJson(const Employee &person)
{
    return JsonObject()
        .text("code", QString(person.code))
        .text("name", person.name)
        .text("rc", person.birthNumber)
        .field("rights", person.rights)
        .text("rights_text", rightsText(person.rights))
        .done();
}

QByteArray discountJson(const Discount &discount)
{
    return JsonObject()
        .text("description", discount.description)
        .field("percent", discount.percent)
        .field("from", jsonTimeOfDay(discount.validFrom))
        .field("to", jsonTimeOfDay(discount.validTo))
        .text("password", discount.passwordMark)
        .done();
}

QByteArray itemJson(const ItemRecord &item)
{
    return JsonObject()
        .field("code", item.code)
        .field("price", jsonFloat(item.price))
        .field("count", item.count)
        .field("time", jsonDateTime(item.writtenAt))
        .done();
}

QByteArray accountJson(const AccountRecord &account)
{
    const AccountHeader &h = account.header;
    // "numbered" is written as the bare literal true or false, because field() inserts its
    // argument as raw JSON.
    return JsonObject()
        .text("table", h.tableName.padded())
        .field("number", h.receiptNumber)
        .field("numbered", h.isNumbered() ? QByteArray("true") : QByteArray("false"))
        .field("kind", h.kind)
        .field("closed", jsonDateTime(h.closedAt))
        .field("line_count", h.lineCount)
        .field("items", jsonArray(account.items, itemJson))
        .done();
}

QByteArray correctionJson(const CorrectionRecord &correction)
{
    return JsonObject()
        .text("table", correction.tableName.padded())
        .text("corrector", QString(correction.corrector))
        .field("time", jsonDateTime(correction.correctedAt))
        .field("kind", correction.kind)
        .field("before", itemJson(correction.before))
        .field("after",
               correction.kind == CorrectionRecord::Deleted ? QByteArray("null") : itemJson(correction.after))
        .done();
}

QByteArray damageJson(qint64 offset, const QString &reason)
{
    return JsonObject().field("damaged_at", offset).text("reason", reason).done();
}

} // namespace Talirex
