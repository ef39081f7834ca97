<?php

declare(strict_types=1);

namespace Velmora\Console;

use Velmora\Console\Security\Role;
use Velmora\Console\Security\Session;

// What an action works with: the settings, the database, the session, the signed-in user and
// the view. The database connection is made on first use.
final class Context
{
    private ?\PDO $db = null;
    public ?array $user = null;

    public function __construct(
        public readonly Config $config,
        public readonly Session $session,
        public readonly View $view,
    ) {
    }

    public function db(): \PDO
    {
        return $this->db ??= $this->config->connect();
    }

    public function role(): ?Role
    {
        return $this->user === null ? null : Role::from($this->user['Role']);
    }

    /** Renders a page with what every page shows: the user, the CSRF token, the menu. */
    public function page(string $template, array $values = [], int $status = 200): Http\Response
    {
        $role = $this->role();
        return Http\Response::html($this->view->render($template, $values + [
            'user' => $this->user,
            'csrf' => $this->session->csrfToken(),
            'isAdmin' => $role !== null && $role->allows(Role::Administrator),
            'canExport' => $role !== null && $role->allows(Role::Supervisor),
        ]), $status);
    }
}
