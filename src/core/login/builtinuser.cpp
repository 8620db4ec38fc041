/*
 * Keeps the built-in user's code and password only as a salted PBKDF2-SHA256 digest in one
 * settings value, and checks a typed pair against it. setBuiltInUser draws a random 16-byte salt,
 * derives a 32-byte key over 120000 rounds and writes the four '$'-separated fields.
 * hasBuiltInUser and isBuiltInUser both go through readStoredDigest, which refuses any value that
 * does not parse, so a damaged value reads as no built-in user. A check derives the key again with
 * the stored salt and rounds, so a value written with another round count still verifies.
 */
#include "core/login/builtinuser.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>

using namespace Qt::StringLiterals;

namespace Talirex {

namespace {

// Rounds for new digests only; a check uses the count stored in the value.
constexpr int defaultRounds = 120000;
constexpr int digestSize = 32;
constexpr int saltSize = 16;
const QString scheme = u"pbkdf2-sha256"_s;

// The key length is fixed at digestSize, the only digest length readStoredDigest accepts from the
// settings.
QByteArray digestOf(const QString &code, const QString &password, const QByteArray &salt, int rounds)
{
    // The code cannot hold a zero character typed at the keyboard, so the
    // pair splits back only one way.
    const QByteArray secret = code.toUtf8() + '\0' + password.toUtf8();
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, secret, salt, rounds, digestSize);
}

// Every byte is compared wherever the first difference lies, so the time taken does not show how
// much of the digest matched; only differing lengths return early.
bool equalInConstantTime(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return difference == 0;
}

struct StoredDigest {
    int rounds = 0;
    QByteArray salt;
    QByteArray digest;
};

std::optional<StoredDigest> readStoredDigest(const SettingsStore &store)
{
    // A missing setting, another scheme, or a salt or digest with an extra '$' gives the wrong
    // scheme or part count and is refused.
    const QStringList parts = store.readSetting(BuiltInUser::SettingName).split(u'$');
    if (parts.size() != 4 || parts.at(0) != scheme)
        return std::nullopt;
    StoredDigest stored;
    bool ok = false;
    stored.rounds = parts.at(1).toInt(&ok);
    // Salt and digest are judged after decoding: the salt must be non-empty and the digest exactly
    // 32 bytes.
    stored.salt = QByteArray::fromBase64(parts.at(2).toLatin1());
    stored.digest = QByteArray::fromBase64(parts.at(3).toLatin1());
    // A hand-edited value with absurd rounds must not stall the login: the
    // shell answers no program while it computes (10 million rounds take
    // longer than a program waits for the link).
    if (!ok || stored.rounds < 1 || stored.rounds > 1'000'000 || stored.salt.isEmpty()
        || stored.digest.size() != digestSize)
        return std::nullopt;
    return stored;
}

} // namespace

bool setBuiltInUser(SettingsStore &store, const QString &code, const QString &password)
{
    if (code.isEmpty() || password.isEmpty())
        return false;
    QByteArray salt(saltSize, '\0');
    // All 16 salt bytes come from the system generator, so setting the same code and password
    // twice stores two different digests.
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    const QByteArray digest = digestOf(code, password, salt, defaultRounds);
    const QString value
        = QStringList{scheme, QString::number(defaultRounds), QString::fromLatin1(salt.toBase64()),
                      QString::fromLatin1(digest.toBase64())}
              .join(u'$');
    return store.writeSetting(BuiltInUser::SettingName, value);
}

bool hasBuiltInUser(const SettingsStore &store)
{
    return readStoredDigest(store).has_value();
}

bool isBuiltInUser(const SettingsStore &store, const QString &code, const QString &password)
{
    const std::optional<StoredDigest> stored = readStoredDigest(store);
    // An empty code is refused before the costly key derivation.
    if (!stored || code.isEmpty())
        return false;
    return equalInConstantTime(digestOf(code, password, stored->salt, stored->rounds), stored->digest);
}

} // namespace Talirex
