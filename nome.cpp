#include "nome.h"

#include <algorithm>

#include <cstdlib>
#include <memory>

#include <utf8proc.h>

#include "colonne.h"

namespace {

bool Invisibile(utf8proc_int32_t carattere, utf8proc_category_t categoria)
{
    switch (categoria) {
    case UTF8PROC_CATEGORY_ZS:
    case UTF8PROC_CATEGORY_MN:
    case UTF8PROC_CATEGORY_MC:
    case UTF8PROC_CATEGORY_ME:
        return true;
    default:
        break;
    }
    // Letters and symbols that fonts draw as blank space.
    switch (carattere) {
    case 0x2800:  // braille pattern blank
    case 0x115F:  // hangul choseong filler
    case 0x1160:  // hangul jungseong filler
    case 0x3164:  // hangul filler
    case 0xFFA0:  // halfwidth hangul filler
        return true;
    default:
        return false;
    }
}

bool Non_Carattere(utf8proc_int32_t carattere)
{
    return (carattere >= 0xFDD0 && carattere <= 0xFDEF) || (carattere & 0xFFFE) == 0xFFFE;
}

bool Vietato(utf8proc_int32_t carattere, utf8proc_category_t categoria)
{
    switch (categoria) {
    case UTF8PROC_CATEGORY_CC:  // C0, DEL, C1
    case UTF8PROC_CATEGORY_CF:  // bidi controls, zero widths, soft hyphen, tags
    case UTF8PROC_CATEGORY_ZL:
    case UTF8PROC_CATEGORY_ZP:
    case UTF8PROC_CATEGORY_CN:  // unassigned
    case UTF8PROC_CATEGORY_CS:
        return true;
    default:
        return Non_Carattere(carattere);
    }
}

struct Libera {
    void operator()(utf8proc_uint8_t* testo) const { std::free(testo); }
};

std::unique_ptr<utf8proc_uint8_t, Libera> Composto(const std::string& nome)
{
    return std::unique_ptr<utf8proc_uint8_t, Libera>(
        utf8proc_NFC(reinterpret_cast<const utf8proc_uint8_t*>(nome.c_str())));
}

}  // namespace

bool Nome_Valido(const std::string& nome)
{
    const auto* byte = reinterpret_cast<const utf8proc_uint8_t*>(nome.data());
    utf8proc_ssize_t resto = static_cast<utf8proc_ssize_t>(nome.size());
    int caratteri = 0;
    bool visibile = false;
    while (resto > 0) {
        utf8proc_int32_t carattere = 0;
        const utf8proc_ssize_t lunghezza = utf8proc_iterate(byte, resto, &carattere);
        if (lunghezza <= 0) {
            return false;  // not UTF-8: a stray byte, a cut or overlong form, a surrogate
        }
        byte += lunghezza;
        resto -= lunghezza;
        const utf8proc_category_t categoria = utf8proc_category(carattere);
        if (Vietato(carattere, categoria) || ++caratteri > NOME_MASSIMO) {
            return false;
        }
        visibile = visibile || !Invisibile(carattere, categoria);
    }
    // Measured as every board measures it.
    return visibile && Colonne(nome) <= NOME_MASSIMO;
}

bool Stesso_Nome(const std::string& primo, const std::string& secondo)
{
    if (primo == secondo) {
        return true;
    }
    // Two names of ASCII characters alone are their own composed forms: no
    // need to compose them (every save checks every pair).
    const auto ascii = [](const std::string& nome) {
        return std::all_of(nome.begin(), nome.end(),
                           [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    };
    if (ascii(primo) && ascii(secondo)) {
        return false;
    }
    const auto a = Composto(primo);
    const auto b = Composto(secondo);
    return a != nullptr && b != nullptr &&
           std::string(reinterpret_cast<const char*>(a.get())) ==
               std::string(reinterpret_cast<const char*>(b.get()));
}
