#include "document/Signatures.h"

#include <qpdf/QPDFObjGen.hh>

#include <cmath>
#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace document {

namespace {

// Hidden (2) and NoView (32): the annotation is not shown.
constexpr long long NotShownFlags = 2 | 32;

// A form field as the walk of the form meets it: its type, inherited from its parents when it
// names none, and its full name.
struct Field {
    QPDFObjectHandle field;
    QPDFObjectHandle type;
    QString name;
};

QString partialName(QPDFObjectHandle field) {
    QPDFObjectHandle name = field.getKey("/T");
    return name.isString() ? QString::fromStdString(name.getUTF8Value()) : QString();
}

// Calls `visit` with each field of the form of `catalog` (/AcroForm /Fields and their /Kids,
// widgets among them) until it returns false. Fields that list each other are met once.
void walkFields(QPDFObjectHandle catalog, const std::function<bool(const Field&)>& visit) {
    QPDFObjectHandle form = catalog.getKey("/AcroForm");
    QPDFObjectHandle fields =
        form.isDictionary() ? form.getKey("/Fields") : QPDFObjectHandle::newNull();
    if (!fields.isArray())
        return;
    // What is still to be met: a field, with the type and the name its parent gives it.
    std::vector<Field> waiting;
    for (int i = fields.getArrayNItems() - 1; i >= 0; --i)
        waiting.push_back({fields.getArrayItem(i), QPDFObjectHandle::newNull(), QString()});
    std::set<QPDFObjGen> seen;
    while (!waiting.empty()) {
        Field next = waiting.back();
        waiting.pop_back();
        QPDFObjectHandle field = next.field;
        if (!field.isDictionary())
            continue;
        if (field.isIndirect() && !seen.insert(field.getObjGen()).second)
            continue;
        QPDFObjectHandle type = field.getKey("/FT");
        if (!type.isNull())
            next.type = type;
        const QString partial = partialName(field);
        if (!partial.isEmpty())
            next.name = next.name.isEmpty() ? partial : next.name + QLatin1Char('.') + partial;
        if (!visit(next))
            return;
        QPDFObjectHandle kids = field.getKey("/Kids");
        if (!kids.isArray())
            continue;
        for (int i = kids.getArrayNItems() - 1; i >= 0; --i)
            waiting.push_back({kids.getArrayItem(i), next.type, next.name});
    }
}

// Whether `field`, of the type `type`, is a signature field that holds a signature.
bool holdsSignature(QPDFObjectHandle field, QPDFObjectHandle type) {
    return type.isNameAndEquals("/Sig") && field.getKey("/V").isDictionary();
}

bool isWidget(QPDFObjectHandle annotation) {
    return annotation.isDictionary() && annotation.getKey("/Subtype").isNameAndEquals("/Widget");
}

// The rectangle of a widget that is shown, in default user space; nothing for one that is
// hidden, kept from view, or has no area.
std::optional<QRectF> shownRect(QPDFObjectHandle widget) {
    QPDFObjectHandle flags = widget.getKey("/F");
    if (flags.isInteger() && (flags.getIntValue() & NotShownFlags) != 0)
        return std::nullopt;
    QPDFObjectHandle rect = widget.getKey("/Rect");
    if (!rect.isRectangle())
        return std::nullopt;
    const QPDFObjectHandle::Rectangle r = rect.getArrayAsRectangle();
    for (const double value : {r.llx, r.lly, r.urx, r.ury}) {
        if (!std::isfinite(value))
            return std::nullopt;
    }
    const QRectF shown = QRectF(QPointF(r.llx, r.lly), QPointF(r.urx, r.ury)).normalized();
    if (shown.width() <= 0 || shown.height() <= 0)
        return std::nullopt;
    return shown;
}

} // namespace

std::vector<QByteArray> signatureContents(QPDFObjectHandle catalog) {
    std::vector<QByteArray> contents;
    if (!catalog.isDictionary())
        return contents;
    walkFields(catalog, [&contents](const Field& found) {
        if (!holdsSignature(found.field, found.type))
            return true;
        QPDFObjectHandle field = found.field;
        QPDFObjectHandle signature = field.getKey("/V").getKey("/Contents");
        if (signature.isString()) {
            const std::string bytes = signature.getStringValue();
            contents.emplace_back(bytes.data(), qsizetype(bytes.size()));
        }
        return true;
    });
    return contents;
}

bool isSigned(QPDFObjectHandle catalog) {
    if (!catalog.isDictionary())
        return false;
    QPDFObjectHandle permissions = catalog.getKey("/Perms");
    if (permissions.isDictionary() && permissions.getKey("/DocMDP").isDictionary())
        return true;
    bool found = false;
    walkFields(catalog, [&found](const Field& field) {
        found = holdsSignature(field.field, field.type);
        return !found;
    });
    return found;
}

std::vector<SignedWidget> signedWidgets(QPDFObjectHandle catalog) {
    std::vector<SignedWidget> widgets;
    if (!catalog.isDictionary())
        return widgets;
    std::set<QPDFObjGen> taken;
    const auto take = [&widgets, &taken](QPDFObjectHandle widget, const QString& field) {
        if (widget.isIndirect() && !taken.insert(widget.getObjGen()).second)
            return;
        if (const std::optional<QRectF> rect = shownRect(widget))
            widgets.push_back({widget, *rect, field});
    };
    walkFields(catalog, [&take](const Field& found) {
        if (!holdsSignature(found.field, found.type))
            return true;
        QPDFObjectHandle field = found.field;
        if (isWidget(field))
            take(field, found.name);
        // A kid without a partial name of its own is a widget of the field, not a field.
        QPDFObjectHandle kids = field.getKey("/Kids");
        for (int i = 0; kids.isArray() && i < kids.getArrayNItems(); ++i) {
            QPDFObjectHandle kid = kids.getArrayItem(i);
            if (isWidget(kid) && !kid.hasKey("/T"))
                take(kid, found.name);
        }
        return true;
    });
    return widgets;
}

} // namespace document
