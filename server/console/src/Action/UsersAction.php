<?php

declare(strict_types=1);

namespace Velmora\Console\Action;

use Velmora\Console\Context;
use Velmora\Console\Http\Request;
use Velmora\Console\Http\Response;
use Velmora\Console\Repository\UserRepository;
use Velmora\Console\Security\Role;

// Administrators add users and change a user's role, enable or disable them (which also lifts a
// lock-out).
final class UsersAction
{
    public const MIN_PASSWORD = 10;

    public function __invoke(Request $request, Context $context): Response
    {
        $users = new UserRepository($context->db());
        $problem = null;
        if ($request->method === 'POST') {
            $problem = $this->change($request, $users, (int)$context->user['UserID']);
            if ($problem === null) {
                return Response::redirect('/admin/users');
            }
        }
        return $context->page('users.twig', ['users' => $users->all(), 'problem' => $problem,
            'roles' => array_map(static fn(Role $r): string => $r->value, Role::cases())],
            $problem === null ? 200 : 400);
    }

    private function change(Request $request, UserRepository $users, int $self): ?string
    {
        $role = Role::tryFrom($request->form('role'));
        if ($role === null) {
            return 'error.notfound';
        }
        $id = $request->form('user');
        if ($id !== '') {
            // An administrator cannot take their own rights away and lock everybody out.
            if (!ctype_digit($id) || (int)$id === $self) {
                return 'error.forbidden';
            }
            $users->update((int)$id, $role, $request->form('enabled') === '1');
            return null;
        }
        $login = trim($request->form('login'));
        $password = $request->form('password');
        if ($login === '' || strlen($password) < self::MIN_PASSWORD) {
            return 'users.short';
        }
        try {
            $users->create($login, trim($request->form('name')), $password, $role);
        } catch (\PDOException $error) {
            if (($error->errorInfo[1] ?? 0) === 1062) {
                return 'users.exists';
            }
            throw $error;
        }
        return null;
    }
}
