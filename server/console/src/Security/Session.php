<?php

declare(strict_types=1);

namespace Velmora\Console\Security;

// The signed-in user and the CSRF token, in PHP's session: the cookie is HttpOnly, SameSite
// Strict and Secure under https; unknown session ids are refused (strict mode), and the id is
// renewed at sign-in and sign-out.
final class Session
{
    public static function start(bool $https): void
    {
        ini_set('session.use_strict_mode', '1');
        ini_set('session.use_only_cookies', '1');
        session_name('velmora_console');
        session_set_cookie_params([
            'lifetime' => 0,
            'path' => '/',
            'httponly' => true,
            'secure' => $https,
            'samesite' => 'Strict',
        ]);
        session_start();
    }

    public function userId(): ?int
    {
        $id = $_SESSION['user'] ?? null;
        return is_int($id) ? $id : null;
    }

    public function signIn(int $userId): void
    {
        session_regenerate_id(true);
        $_SESSION = ['user' => $userId];
    }

    public function signOut(): void
    {
        $_SESSION = [];
        session_regenerate_id(true);
    }

    // One random token per session, sent with every form and checked on every POST.
    public function csrfToken(): string
    {
        if (!isset($_SESSION['csrf']) || !is_string($_SESSION['csrf'])) {
            $_SESSION['csrf'] = bin2hex(random_bytes(32));
        }
        return $_SESSION['csrf'];
    }

    public function csrfValid(string $token): bool
    {
        return $token !== '' && hash_equals($this->csrfToken(), $token);
    }

    // A text shown once on the next page (a new terminal's key).
    public function flash(?string $text = null): ?string
    {
        if ($text !== null) {
            $_SESSION['flash'] = $text;
            return null;
        }
        $shown = $_SESSION['flash'] ?? null;
        unset($_SESSION['flash']);
        return is_string($shown) ? $shown : null;
    }
}
