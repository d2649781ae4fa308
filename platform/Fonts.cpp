/*
 * Registers, for Windows face names, installed fonts that Qt uses in their place, each listed by
 * its Japanese and its Latin family name. It also builds fonts sized in pixels, not points, so
 * text height does not follow the screen's DPI.
 */
#include "platform/Fonts.h"

#include <QStringList>

void installFontSubstitutions() {
    QFont::insertSubstitutions(
        QStringLiteral("HGS行書体"),
        {QStringLiteral("衡山毛筆フォント行書"), QStringLiteral("KouzanBrushFontGyousyo")});
    QFont::insertSubstitutions(QStringLiteral("ＭＳ 明朝"),
                               {QStringLiteral("IPA明朝"), QStringLiteral("IPAMincho")});
    QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐゴシック"),
                               {QStringLiteral("IPA Pゴシック"), QStringLiteral("IPAPGothic")});
    // Meiryo and Meiryo UI share one list of replacements.
    const QStringList exGothic{QStringLiteral("IPAexゴシック"), QStringLiteral("IPAexGothic")};
    QFont::insertSubstitutions(QStringLiteral("メイリオ"), exGothic);
    QFont::insertSubstitutions(QStringLiteral("Meiryo UI"), exGothic);
}

QFont fontWithCharHeight(const QString& family, int pixels) {
    QFont font(family);
    font.setPixelSize(pixels);
    return font;
}

QFont windowsFont() {
    return fontWithCharHeight(QStringLiteral("ＭＳ Ｐゴシック"), 12);
}
